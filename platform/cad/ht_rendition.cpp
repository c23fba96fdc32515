/*
 * Out-of-line destructors, and progress that reports cancellation only when asked with 0.
 */
#include "cad/ht_rendition.h"

HT_Rendition::~HT_Rendition() = default;

HT_Progress::~HT_Progress() = default;

bool HT_Progress::query_status(int what) { return what == 0 && status_ == kProgressCancelled; }

void HT_Progress::set_status(int status) { status_ = status; }
