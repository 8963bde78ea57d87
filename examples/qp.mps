* A small quadratic programme: minimise x1 + x2 + x3 + 1/2 x'Qx, with a row
* of type F that adds half the square of its activity minus its rhs,
* 1/2 (x1 - x2 - 0.5)^2, to the objective through an extra column.
NAME          QPEXAMPLE
ROWS
 N  OBJ
 G  SUM
 L  CAP
 F  DEV
COLUMNS
    X1        OBJ                1.0   SUM                1.0
    X1        CAP                2.0   DEV                1.0
    X2        OBJ                1.0   SUM                1.0
    X2        DEV               -1.0
    X3        OBJ                1.0   SUM                1.0
    X3        CAP                1.0
RHS
    RHS       SUM                1.0   CAP                4.0
    RHS       DEV                0.5
BOUNDS
 UP BND       X1                 3.0
 UP BND       X2                 3.0
 UP BND       X3                 3.0
QUADOBJ
    X1        X1                 2.0   X2                -1.0
    X2        X2                 2.0   X3                -1.0
    X3        X3                 2.0
ENDATA
