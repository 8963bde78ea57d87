* A value field that is no number (1.O7 on line 9, 1,5 on line 10).
NAME          BADNUM
ROWS
 N  COST
 L  LIM1
COLUMNS
    X1        COST               1.0   LIM1               1.0
    X2        COST               2.0
    X2        LIM1              1.O7
    X3        LIM1               1,5
RHS
    RHS       LIM1               4.0
ENDATA
