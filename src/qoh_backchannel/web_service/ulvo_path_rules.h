#pragma once
// What differs between the components that compile the web-service path: the file names of the client API
// and the web-service client it loads, and the key-material file beside them.

struct UlvoPathRules {
  const char16_t* clientApiStem;          // loaded from the module folder with ".DLL"
  const char16_t* webServiceClientStem;   // the client API's prefix: the client is this, a version and ".DLL"
  const char16_t* keyMaterialFileName;    // in the module folder
};
