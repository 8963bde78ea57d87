* The entry (X, Y) given twice: the second is skipped with a warning.
NAME          QPDUP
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
    X         X                  2.0   Y                  0.5
    X         Y                  0.7
    Y         Y                  1.0
ENDATA
