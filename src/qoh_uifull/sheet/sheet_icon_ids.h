#pragma once
// The document property sheet's resources.

#define IDI_PROPERTY_SHEET 372
