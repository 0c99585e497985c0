// The library's entry on a device: the VM loading us hands itself over here.
#include <jni.h>

#include "engine/base/Log.h"
#include "engine/jni/JniBridge.h"

// Also caches the loading thread's context class loader (the application's), which threads
// the VM did not start need to find our classes.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    using engine::JniBridge;
    using engine::JniMethod;
    JniBridge::setJavaVM(vm);
    if (!JniBridge::env()) return JNI_ERR;
    JniMethod currentThread, contextLoader;
    if (JniBridge::findStatic(currentThread, "java/lang/Thread", "currentThread",
                              "()Ljava/lang/Thread;") &&
        JniBridge::findMethod(contextLoader, "java/lang/Thread", "getContextClassLoader",
                              "()Ljava/lang/ClassLoader;")) {
        engine::JniObject thread = JniBridge::callObject(currentThread, nullptr);
        if (thread) {
            engine::JniObject loader = JniBridge::callObject(contextLoader, thread.get());
            JniBridge::cacheClassLoader(loader.get());
        }
    }
    engine::log("JniBridge: loaded by the VM");
    return JNI_VERSION_1_6;
}
