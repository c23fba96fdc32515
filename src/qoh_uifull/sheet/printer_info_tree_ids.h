#pragma once
// Resource ids of the printer information tree: its 16 x 16 bitmaps and the icons of its two buttons.

// Items: the host, rolls and trays, the printer's state and its reasons, detail marks.
#define IDB_TREE_BLANK 322
#define IDB_TREE_ROLL 317
#define IDB_TREE_ROLL_WARNING 334
#define IDB_TREE_TRAY 318
#define IDB_TREE_TRAY_WARNING 335
#define IDB_TREE_PRINTER_READY 319
#define IDB_TREE_PRINTER_OFFLINE 458
#define IDB_TREE_PRINTER_ERROR 321
#define IDB_TREE_WARNING 320
#define IDB_TREE_ERROR 327
#define IDB_TREE_DETAIL_KNOWN 488
#define IDB_TREE_DETAIL_UNKNOWN 323
#define IDB_TREE_DETAIL_EMPTY 336
#define IDB_TREE_PRINTER_REASONS 328
// Toner dots per colour: full, low, empty.
#define IDB_TREE_CYAN_FULL 568
#define IDB_TREE_CYAN_LOW 565
#define IDB_TREE_CYAN_EMPTY 566
#define IDB_TREE_YELLOW_FULL 579
#define IDB_TREE_YELLOW_LOW 577
#define IDB_TREE_YELLOW_EMPTY 578
#define IDB_TREE_BLACK_FULL 572
#define IDB_TREE_BLACK_LOW 570
#define IDB_TREE_BLACK_EMPTY 571
#define IDB_TREE_MAGENTA_FULL 576
#define IDB_TREE_MAGENTA_LOW 574
#define IDB_TREE_MAGENTA_EMPTY 575
// The toner summary: normal, low, empty or unknown.
#define IDB_TREE_TONER_FULL 563
#define IDB_TREE_TONER_LOW 564
#define IDB_TREE_TONER_EMPTY 569

// The collapse (minus) and expand (plus) buttons; model 21 names icons of its own, which may be absent.
#define IDI_TREE_COLLAPSE 484
#define IDI_TREE_EXPAND 485
#define IDI_TREE_COLLAPSE_SECOND_SET 500
#define IDI_TREE_EXPAND_SECOND_SET 505
