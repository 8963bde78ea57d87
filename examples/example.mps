* A small linear programme that uses every section of a linear file.
NAME          EXAMPLE
ROWS
 N  COST
 L  LIM1
 G  LIM2
 E  MYEQN
 L  LIM3
COLUMNS
    X1        COST               1.0   LIM1               1.0
    X1        LIM2               1.0
    X2        COST               2.0   LIM1               1.0
    X2        MYEQN             -1.0
    X3        COST              -1.5   LIM3               2.5
    X3        MYEQN              1.0
    X4        LIM2               3.0   LIM3              -1.0
RHS
    RHS       LIM1               4.0   LIM2               1.0
    RHS       MYEQN              7.0   LIM3               9.5
RANGES
    RNG       LIM1               2.5   MYEQN              3.0
BOUNDS
 UP BND       X1                 4.0
 LO BND       X2                -1.0
 UP BND       X2                 1.0
 FR BND       X3
 MI BND       X4
ENDATA
