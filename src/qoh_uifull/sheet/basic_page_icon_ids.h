#pragma once
// The Basic page's copies and orientation icons. The copies icons show sheets: A three numbered 3, 2, 1
// with 3 in front, E the same with 1 in front, D two numbered 3, C two numbered 1, B two numbered 2.
// Model 21 has a second set; its D is the blank option icon.

#define IDI_COPIES_A 441
#define IDI_COPIES_E 459
#define IDI_COPIES_D 521
#define IDI_COPIES_C 118
#define IDI_COPIES_B 518
#define IDI_COPIES_A_SECOND_SET 509
#define IDI_COPIES_E_SECOND_SET 501
#define IDI_COPIES_C_SECOND_SET 510
#define IDI_COPIES_B_SECOND_SET 511
#define IDI_COPIES_BLANK 133

#define IDI_ORIENTATION_PORTRAIT 515
#define IDI_ORIENTATION_LANDSCAPE 516
#define IDI_ORIENTATION_TURNED_RIGHT 517
#define IDI_ORIENTATION_TURNED_LEFT 354
#define IDI_ORIENTATION_PORTRAIT_SECOND_SET 154
#define IDI_ORIENTATION_LANDSCAPE_SECOND_SET 155
