* The mixed-integer programme of mip_max.mps in free format: fields apart
* by blanks and tabs, names longer than 8 characters, OBJSENSE on one line,
* a BV bound without a value. Optimum 13, as for mip_max.mps.
NAME	MIPMAX_IN_FREE_FORMAT
OBJSENSE MAX
ROWS
 N	total_profit_of_the_plan
 L  capacity_limit
	L limit_on_x_and_b
COLUMNS
    integer_start	'MARKER'	'INTORG'
    make_x_units	total_profit_of_the_plan  5.0	capacity_limit 3
 make_x_units limit_on_x_and_b 1.0
	make_y_units	total_profit_of_the_plan	4	capacity_limit	2.0   
 integer_end  'MARKER'  'INTEND'
 make_z_fraction total_profit_of_the_plan 3.0 capacity_limit 1.0
  build_b_or_not   total_profit_of_the_plan   2.0E0   limit_on_x_and_b   1.
RHS
    rhs_of_the_plan	total_profit_of_the_plan	-2.5
    rhs_of_the_plan capacity_limit 10.0 limit_on_x_and_b 1.5
BOUNDS
 UP bounds_of_the_plan make_x_units 4.0
 BV	bounds_of_the_plan	build_b_or_not
 UP bounds_of_the_plan make_z_fraction .5
ENDATA
