#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/WindowModule.h"

int RunWindow(int& argc, char** argv, const QStringList& Files)
{
    // Installed, the module lies in the program's own folder under the
    // library folder; in a build tree, beside the program.
    std::error_code ignored;
    const std::filesystem::path programDir = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    std::string failure;
    for (const std::filesystem::path& module : {programDir / MABRIN_WINDOW_MODULE_DIR / MABRIN_WINDOW_MODULE,
                                                programDir / MABRIN_WINDOW_MODULE}) {
        if (!std::filesystem::exists(module, ignored)) continue;
        void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        const auto run = handle ? reinterpret_cast<RunWindowFunction>(::dlsym(handle, "MabrinRunWindow")) : nullptr;
        if (run != nullptr) return run(argc, argv, Files);
        failure = ::dlerror();
        break;
    }
    if (failure.empty()) failure = std::string(MABRIN_WINDOW_MODULE) + " が見つかりません";
    std::fprintf(stderr, "MabrinCalc: ウィンドウを開けません: %s\n", failure.c_str());
    return 1;
}
