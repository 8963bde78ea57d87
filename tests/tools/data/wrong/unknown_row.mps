* An entry for a row that ROWS did not name (line 9), and a bound for a
* column that COLUMNS did not name (line 13).
NAME          UNKROW
ROWS
 N  COST
 L  LIM1
COLUMNS
    X1        COST               1.0   LIM1               1.0
    X1        LIM9               2.0
RHS
    RHS       LIM1               4.0
BOUNDS
 UP BND       X9                 1.0
ENDATA
