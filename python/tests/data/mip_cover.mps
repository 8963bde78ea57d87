* A small mixed-integer programme, minimising, with an objective constant.
* Optimum: A = 1, C = 1, D = 0: 3 + 2 = 5, and with the objective row's
* RHS 1 (constant -1) the objective is 4. Its relaxation: C = 1, A = 0.5,
* D = 0: 3.5.
NAME          COVER
ROWS
 N  COST
 G  R1
 G  R2
 G  R3
COLUMNS
    MARKER    'MARKER'                 'INTORG'
    A         COST               3.0   R1                 2.0
    A         R3                 2.0
    C         COST               2.0   R1                 2.0
    C         R2                 1.0
    MARKER    'MARKER'                 'INTEND'
    D         COST               4.0   R2                 1.0
    D         R3                 1.0
RHS
    RHS       COST               1.0   R1                 1.0
    RHS       R2                 1.0   R3                 1.0
BOUNDS
 UP BND       D                  5.0
ENDATA
