#pragma once
// The one QApplication of a fuzz target that makes widgets.

// Makes it on the offscreen platform, once; call it from LLVMFuzzerInitialize.
void StartOffscreenApplication();
