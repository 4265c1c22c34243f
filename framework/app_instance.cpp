// The process-wide application pointer.
#include "framework/app_instance.h"

std::atomic<PlApplication*> g_MyApp{nullptr};
