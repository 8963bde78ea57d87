* Semi-continuous and semi-integer columns, and LI/UI bounds: S is 0 or in
* [0, 5], T 0 or an integer in [0, 3], W 0 or in [1.5, 8]; U an integer of
* at least 2, V an integer in [0, 7].
NAME          SEMI
ROWS
 N  COST
 G  DEM
COLUMNS
    U         COST               1.0   DEM                1.0
    V         COST               2.0   DEM                1.0
    S         COST               3.0   DEM                1.0
    T         COST               4.0   DEM                1.0
    W         COST               5.0   DEM                1.0
RHS
    RHS       DEM                3.0
BOUNDS
 LI BND       U                  2.0
 UI BND       V                  7.0
 SC BND       S                  5.0
 SI BND       T                  3.0
 LO BND       W                  1.5
 SC BND       W                  8.0
ENDATA
