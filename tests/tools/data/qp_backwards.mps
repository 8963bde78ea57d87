* Quadratic records that go back to an earlier column.
NAME          QPBACK
ROWS
 N  OBJ
 G  DEMAND
 L  CAP
 F  DEV
COLUMNS
    X         OBJ               -1.0   DEMAND             1.0
    X         CAP                2.0   DEV                1.0
    Y         OBJ               -2.0   DEMAND             1.0
    Y         CAP                1.0
    Z         DEMAND             1.0   DEV               -1.0
RHS
    RHS       DEMAND             1.0   CAP               10.0
    RHS       DEV                0.5
BOUNDS
 UP BND       X                  8.0
 UP BND       Z                  3.0
QUADOBJ
    Y         Y                  1.0
    X         X                  2.0
ENDATA
