NAME          LATER
ROWS
 N  OBJ
 L  LIM1
 G  LIM2
 E  EQ1
COLUMNS
    X         OBJ                  1   LIM1                 1
    X         LIM2                 1
    Y         OBJ                  2   LIM1                 1
    Y         EQ1                 -1
    Z         OBJ                 -1   EQ1                  1
BOUNDS
 UP BND       X                    4
 BV BND       Z
RHS
    RHS       LIM1                 4   LIM2                 1
    RHS       EQ1                  7
QMATRIX
    X         X                    2   Y                  0.5
    Y         X                  0.5   Y                    4
QCMATRIX      LIM1
    X         X                    2   Y                    1
    Y         X                    1
QSECTION      LIM2
    Y         Y                    3   X                   -1
SOS
 S1 SET1                           5
    X                            1.5
    Y                              2
 S2 SET2
    Y
    X                              3
CSECTION      K1        0.0       QUAD
    Z
    X
    Y
INDICATORS
 IF LIM1      Z                    1
 IF LIM2      Z                    0
ENDATA
