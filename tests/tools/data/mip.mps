* A small MIP: two marker lines around two integer columns (Y2 bounded),
* a BV column (Z) and an RHS entry for the objective row.
NAME          MIPX
ROWS
 N  PROFIT
 L  LIM1
 L  LIM2
COLUMNS
    X1        PROFIT             1.0   LIM1               1.0
    MARKER    'MARKER'                 'INTORG'
    Y1        PROFIT             2.0   LIM1               1.0
    Y2        PROFIT             3.0   LIM2               1.0
    MARKER    'MARKER'                 'INTEND'
    Z         PROFIT            -1.0   LIM2               1.0
RHS
    RHS       LIM1               4.0   LIM2               5.0
    RHS       PROFIT            -2.5
BOUNDS
 UP BND       Y2                 4.0
 BV BND       Z                  1.0
ENDATA
