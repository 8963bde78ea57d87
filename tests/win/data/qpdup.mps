* The entry (B, B) given twice: a warning, the first value stands.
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
    B         B                  5.0
    C         C                  6.0
ENDATA
