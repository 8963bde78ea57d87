* What the arrays do not show: an MI bound, a range on an E row, an N row
* after the first, and a section after ENDATA.
NAME          NOTES
ROWS
 N  OBJ
 E  BAL
 N  SPARE
COLUMNS
    X         OBJ                1.0   BAL                1.0
    Y         BAL                1.0   SPARE              2.0
RHS
    RHS       BAL                3.0
RANGES
    RNG       BAL                1.0
BOUNDS
 MI BND       Y
ENDATA
QUADOBJ
    X         X                  1.0
