* A small mixed-integer programme, maximising, with an objective constant.
* Optimum: X = 1, Y = 1, Z = 0.5, B = 0; 5 + 4 + 1.5 = 10.5, and with the
* objective row's RHS -2.5 (constant +2.5) the objective is 13.
NAME          MIPMAX
OBJSENSE
    MAX
ROWS
 N  PROFIT
 L  CAP
 L  LIM
COLUMNS
    MARKER    'MARKER'                 'INTORG'
    X         PROFIT             5.0   CAP                3.0
    X         LIM                1.0
    Y         PROFIT             4.0   CAP                2.0
    MARKER    'MARKER'                 'INTEND'
    Z         PROFIT             3.0   CAP                1.0
    B         PROFIT             2.0   LIM                1.0
RHS
    RHS       PROFIT            -2.5
    RHS       CAP               10.0   LIM                1.5
BOUNDS
 UP BND       X                  4.0
 BV BND       B                  1.0
 UP BND       Z                  0.5
ENDATA
