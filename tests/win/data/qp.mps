* Three columns with a lower-triangle quadratic objective.
NAME          QPSMALL
ROWS
 N  OBJ
 G  C1
COLUMNS
    A         OBJ                1.0   C1                 1.0
    B         OBJ               -1.0   C1                 1.0
    C         C1                 1.0
RHS
    RHS       C1                 1.0
QUADOBJ
    A         A                  2.0   B                  1.0
    B         B                  4.0
    C         C                  6.0
ENDATA
