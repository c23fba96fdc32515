// The one application object of the setup program: its construction is the program's start-up.
#include "setup_app.h"

CSetupApp theApp;
