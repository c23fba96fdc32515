#pragma once
// The comment at the head of every page that names the driver, its version and the host application.

#include "device/pdev.h"

// Writes "CO" with the quoted comment.
void WriteJobComment(PDEV* pdev);
