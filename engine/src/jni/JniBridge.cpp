// The Java bridge: one VM per process, classes held globally, every call in its own local frame.
#include "engine/jni/JniBridge.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include "base/Utf8.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Lets native code call Java and Java call native code through JNI. The VM enters g_vm by
// setJavaVM or bootDesktopVm, and rawEnv gives each thread its env, attaching the thread when
// needed. A look-up checks the signature, resolves the class through a shared cache and fills a
// JniMethod; the call functions hand that to callWith, which checks the arguments, converts them,
// runs the call and clears what it threw. Text crosses as UTF-16 in both directions, and
// bindNatives registers exported functions found by their JNI names.
std::mutex g_bootMutex;
std::mutex g_outputMutex;  // the VM's partial output line
std::mutex g_mutex;        // the class cache and the loader
std::atomic<JavaVM*> g_vm{nullptr};
// Makes env() and getJavaVM() answer null while g_vm stays set. rawEnv ignores it, so a JniObject
// can still delete its reference while the VM is hidden.
std::atomic<bool> g_hidden{false};
jobject g_loader = nullptr;  // global reference
jmethodID g_loadClass = nullptr;
// Nothing here erases an entry, so the classRef copied into a JniMethod stays usable, and the
// class stays loaded, which its method ids depend on.
std::map<std::string, jclass> g_classes;  // global references
std::atomic<std::size_t> g_vmWarnings{0};
std::string g_vmPartialLine;

// A native library of ours is pulled into every binary that uses the bridge, so a device
// build always carries JNI_OnLoad.
__attribute__((used)) void* const kKeepOnLoad = reinterpret_cast<void*>(&JNI_OnLoad);

// Detaches, when the thread ends, a thread that env() attached.
struct AttachedThread {
    // Set by rawEnv after it attached the thread itself. Threads that Java started, or that others
    // attached, keep it false and must not be detached here.
    bool attached = false;
    ~AttachedThread() {
        JavaVM* vm = g_vm;
        if (attached && vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// The thread's env once known, for its VM: asking GetEnv on every call costs about a fifth of
// a small call. A thread stays attached until it ends (ours detach only then).
thread_local JNIEnv* t_env = nullptr;
// Compared with g_vm on each use, so an env cached for one VM is not handed out after setJavaVM
// has put another in its place.
thread_local JavaVM* t_envVm = nullptr;

JNIEnv* rawEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    if (t_env && t_envVm == vm) return t_env;
    JNIEnv* env = nullptr;
    // Three outcomes: the thread is attached already and env is filled in, it is detached and gets
    // attached below, or the call fails and the caller sees null. The cache is written on success
    // alone, so a failure is tried again next time.
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("engine-native"), nullptr};
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return nullptr;
        t_attached.attached = true;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    t_env = env;
    t_envVm = vm;
    return env;
}

// The VM's own output, a line at a time, into the engine's log.
jint JNICALL vmVfprintf(FILE*, const char* format, va_list args) {
    std::string text = formatV(format, args);
    if (text.empty()) return 0;
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_vmPartialLine += text;
    // The VM may print a line in pieces. After "ab\ncd" the loop logs "ab" and leaves "cd" in the
    // buffer, to be joined with the text of the next call.
    for (std::size_t nl; (nl = g_vmPartialLine.find('\n')) != std::string::npos;) {
        std::string line = g_vmPartialLine.substr(0, nl);
        g_vmPartialLine.erase(0, nl + 1);
        if (line.empty()) continue;
        if (line.find("WARNING") != std::string::npos || line.find("warning") != std::string::npos)
            ++g_vmWarnings;
        log("jvm: %s", line.c_str());
    }
    return static_cast<jint>(text.size());
}

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    // nextCodePoint moves `i` forward past the sequence it read, so the loop has no step of its
    // own.
    for (std::size_t i = 0; i < s.size();) {
        uint32_t cp = utf8::nextCodePoint(s, i);
        if (cp >= 0x10000) {
            // Code points above the 16-bit range need two units. For U+1F600 the rest is 0xF600:
            // its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // A high surrogate counts as half of a pair when a low one follows, and the bound is
        // tested before s[i + 1] is read. 0xD83D with 0xDE00 joins to U+1F600; the extra ++i skips
        // the second half.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The size of the code point picks one to four bytes, six bits in each continuation byte.
        // U+00E9 takes two: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// One type of a signature from `i` on; false when malformed.
bool parseType(const std::string& sig, std::size_t& i, JniKind& kind, bool allowVoid) {
    if (i >= sig.size()) return false;
    char c = sig[i];
    // Void is valid as a result but not as a parameter or an array element; those callers pass
    // allowVoid as false.
    if (c == 'V') {
        ++i;
        kind = JniKind::Void;
        return allowVoid;
    }
    if (c == '[') {
        while (i < sig.size() && sig[i] == '[') ++i;
        JniKind element;
        // The element is parsed just to check it and to move `i` past it. An array is a reference
        // whatever it holds, so "[[I" gives Object.
        if (!parseType(sig, i, element, false)) return false;
        kind = JniKind::Object;
        return true;
    }
    if (c == 'L') {
        std::size_t end = sig.find(';', i);
        // Refuses a class name without its closing ';' and the empty name "L;".
        if (end == std::string::npos || end == i + 1) return false;
        kind = sig.compare(i, end - i + 1, "Ljava/lang/String;") == 0 ? JniKind::String
                                                                      : JniKind::Object;
        i = end + 1;
        return true;
    }
    static const std::string kPrimitives = "BCDFIJSZ";
    if (kPrimitives.find(c) == std::string::npos) return false;
    ++i;
    // The other primitives become Other, which passes the look-up but fits no argument and no call
    // function here, so such a method can be found but not called.
    kind = c == 'I' ? JniKind::Int : c == 'Z' ? JniKind::Boolean : JniKind::Other;
    return true;
}

// "(ILjava/lang/String;)V" gives the parameters Int and String and the result Void. Parameters are
// appended, so `params` should come in empty; on failure it may hold those read so far.
bool parseSignature(const std::string& sig, std::vector<JniKind>& params, JniKind& result) {
    if (sig.empty() || sig[0] != '(') return false;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        JniKind k;
        if (!parseType(sig, i, k, false)) return false;
        params.push_back(k);
    }
    if (i >= sig.size()) return false;
    ++i;
    // Text left after the result type makes the signature malformed, as in "()VV".
    return parseType(sig, i, result, true) && i == sig.size();
}

std::string describe(const JniMethod& m) { return m.classPath + "." + m.name + m.signature; }

// Clears a pending exception and logs what it was; true when there was one.
bool clearException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // JNI allows very few calls while an exception is pending, so it is cleared before toString is
    // looked up; `thrown` keeps the object reachable.
    env->ExceptionClear();
    std::string what = "an exception";
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toStr = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        if (!env->ExceptionCheck() && toStr) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toStr));
            if (!env->ExceptionCheck() && text) what = JniBridge::toString(env, text);
            if (text) env->DeleteLocalRef(text);
        }
        // toString or its look-up may throw as well. That second exception is dropped, and the log
        // falls back to "an exception".
        env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    log("JniBridge: %s threw %s", where.c_str(), what.c_str());
    return true;
}

// The same for a call: its description is built only when there is something to log.
bool clearException(JNIEnv* env, const JniMethod& m) {
    return env->ExceptionCheck() && clearException(env, describe(m));
}

// A global reference to the class, from the cache, FindClass or the cached class loader.
jclass findClass(JNIEnv* env, const std::string& classPath) {
    {
        // The lock covers the cache look-up alone. Loading a class can run Java code, and if that
        // came back to findClass with g_mutex still held, the thread would block on itself.
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_classes.find(classPath);
        if (it != g_classes.end()) return it->second;
    }
    jclass local = env->FindClass(classPath.c_str());
    if (!local) {
        // A failed FindClass leaves an exception pending, which would get in the way of the loader
        // call below. The loader matters on threads attached from native code, where FindClass has
        // no Java caller whose class loader it could use.
        env->ExceptionClear();
        jobject loader;
        jmethodID loadClass;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            loader = g_loader;
            loadClass = g_loadClass;
        }
        if (loader && loadClass) {
            std::string dotted = classPath;
            // ClassLoader.loadClass takes the binary name, so "com/x/Foo" becomes "com.x.Foo".
            for (char& c : dotted)
                if (c == '/') c = '.';
            jstring name = JniBridge::newString(env, dotted);
            if (name) {
                local = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
                if (env->ExceptionCheck()) {
                    env->ExceptionClear();
                    local = nullptr;
                }
                env->DeleteLocalRef(name);
            }
        }
    }
    if (!local) return nullptr;
    // The local reference is good for this thread and frame only; the cache needs one that other
    // threads can use later.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto inserted = g_classes.emplace(classPath, global);
    // Two threads can miss the cache at once and both load the class. The first entry stays, the
    // later reference is deleted, and both callers get the same one. The cache owns it, so callers
    // must not delete it.
    if (!inserted.second) env->DeleteGlobalRef(global);  // another thread was first
    return inserted.first->second;
}

// "com/x/Foo": FindClass takes nothing else, and -Xcheck:jni warns about dotted names.
bool validClassPath(const std::string& p) {
    // Refuses "/com/x/Foo", "com//x", "com.x.Foo", "Lcom/x/Foo;" and array names such as "[I".
    return !p.empty() && p.front() != '/' && p.back() != '/' &&
           p.find_first_of(".;[") == std::string::npos && p.find("//") == std::string::npos;
}

bool find(JniMethod& out, const std::string& classPath, const std::string& name,
          const std::string& signature, bool isStatic) {
    // Reset first and filled at the very end, so a failed look-up leaves no stale class or id from
    // an earlier use of `out`.
    out = JniMethod();
    JniMethod m;
    m.classPath = classPath;
    m.name = name;
    m.signature = signature;
    m.isStatic = isStatic;
    if (!validClassPath(classPath)) {
        log("JniBridge: malformed class path \"%s\"", classPath.c_str());
        return false;
    }
    if (!parseSignature(signature, m.params, m.result)) {
        log("JniBridge: malformed signature for %s", describe(m).c_str());
        return false;
    }
    JNIEnv* env = JniBridge::env();
    if (!env) {
        log("JniBridge: no JVM for %s", describe(m).c_str());
        return false;
    }
    // The frame frees the local references made during the look-up. classRef is a global one from
    // the cache, so it outlives the pop.
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return false;
    }
    m.classRef = findClass(env, classPath);
    if (m.classRef) {
        m.id = isStatic ? env->GetStaticMethodID(m.classRef, name.c_str(), signature.c_str())
                        : env->GetMethodID(m.classRef, name.c_str(), signature.c_str());
        // A missing method is reported as a pending exception. It is cleared here, and the null id
        // leads to the log line after the frame is gone.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            m.id = nullptr;
        }
    }
    env->PopLocalFrame(nullptr);
    if (!m.classRef) {
        log("JniBridge: no class %s", classPath.c_str());
        return false;
    }
    if (!m.id) {
        log("JniBridge: no %smethod %s", isStatic ? "static " : "", describe(m).c_str());
        return false;
    }
    out = m;
    return true;
}

bool argumentFits(JniKind param, JniKind arg) {
    if (param == JniKind::Int || param == JniKind::Boolean) return arg == param;
    if (param == JniKind::String) return arg == JniKind::String || arg == JniKind::Object;
    if (param == JniKind::Object) return arg == JniKind::String || arg == JniKind::Object;
    return false;  // long, float and the rest have no JniArg
}

// Runs one call inside its own local frame. `invoke` makes the JNI call and converts its
// result; it is skipped when the method, the instance or the arguments do not fit.
template <class Invoke>
bool callWith(const JniMethod& m, jobject instance, const JniArgs& args, bool resultFits,
              const char* what, Invoke invoke) {
    if (!m.valid()) {
        log("JniBridge: %s on a method that was not found", what);
        return false;
    }
    // Each call function passes in whether the declared result suits it. The JNI call must match
    // the method's return type, so a mismatch stops here before anything runs.
    if (!resultFits) {
        log("JniBridge: %s does not fit the result of %s", what, describe(m).c_str());
        return false;
    }
    // A static method must come with a null instance and any other with a non-null one. The invoke
    // lambdas rely on this when they choose the static or the instance call by testing `instance`
    // alone.
    if (m.isStatic != (instance == nullptr)) {
        log("JniBridge: %s needs %s", describe(m).c_str(),
            m.isStatic ? "no instance" : "an instance");
        return false;
    }
    // The counts are compared first, and the loop is skipped when they differ, so params[i] is
    // never read past its end.
    bool fits = args.size() == m.params.size();
    for (std::size_t i = 0; fits && i < args.size(); ++i)
        fits = argumentFits(m.params[i], args[i].kind());
    if (!fits) {
        log("JniBridge: arguments do not fit %s", describe(m).c_str());
        return false;
    }
    JNIEnv* env = JniBridge::env();
    if (!env) {
        log("JniBridge: no JVM for %s", describe(m).c_str());
        return false;
    }
    // A call that makes no local reference of its own (no text in or out) needs no frame of
    // its own; the others get one, so nothing they make outlives them.
    bool framed = m.result == JniKind::String || m.result == JniKind::Object;
    for (const JniArg& a : args) framed = framed || a.kind() == JniKind::String;
    // One slot for each argument that may become a Java string, and eight more for the result and
    // helpers. A failed push makes no frame, so this path returns without a pop.
    if (framed && env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != 0) {
        clearException(env, m);
        return false;
    }
    // A method id may be used only on an object of its class or a subclass; JNI itself does not
    // check that, so it is done here.
    bool ok = !instance || env->IsInstanceOf(instance, m.classRef);
    if (!ok) log("JniBridge: the instance is no %s", m.classPath.c_str());
    // Small calls keep their values on the stack.
    constexpr std::size_t kOnStack = 8;
    jvalue small[kOnStack];
    // With eight arguments or fewer the vector stays empty and allocates nothing; with nine it
    // holds all nine and `small` goes unused.
    std::vector<jvalue> large(args.size() > kOnStack ? args.size() : 0);
    jvalue* values = args.size() > kOnStack ? large.data() : small;
    for (std::size_t i = 0; ok && i < args.size(); ++i) {
        const JniArg& a = args[i];
        switch (a.kind()) {
        case JniKind::Int: values[i].i = a.intValue(); break;
        case JniKind::Boolean: values[i].z = a.boolValue() ? JNI_TRUE : JNI_FALSE; break;
        case JniKind::String:
            values[i].l = JniBridge::newString(env, a.text());
            // A string that could not be made ends the loop, and the Java method is then not
            // called with a null in its place.
            ok = values[i].l != nullptr;
            break;
        default: values[i].l = a.object(); break;
        }
    }
    if (ok) {
        // The lambda must turn a returned reference into a std::string or a global reference
        // before it returns, because the pop below ends the local ones.
        invoke(env, args.empty() ? nullptr : values);
        // An exception thrown by Java makes the call fail. It is logged and cleared here, so it
        // does not leak into the caller's next JNI call.
        ok = !clearException(env, m);
    } else {
        clearException(env, m);
    }
    if (framed) env->PopLocalFrame(nullptr);
    return ok;
}

}  // namespace

// JniObject.

JniObject::JniObject(jobject object) {
    // The global reference lets the object outlive the local frame and move between threads.
    // rawEnv is used, so this works while the VM is hidden.
    JNIEnv* env = object ? rawEnv() : nullptr;
    if (env) m_ref = env->NewGlobalRef(object);
}

// Each copy makes a global reference of its own, so every destructor deletes exactly the one it
// owns.
JniObject::JniObject(const JniObject& other) : JniObject(other.m_ref) {}

JniObject::~JniObject() {
    if (!m_ref) return;
    // May run on a thread that Java has not seen yet; rawEnv then attaches it so that the
    // reference can be deleted.
    if (JNIEnv* env = rawEnv()) env->DeleteGlobalRef(m_ref);
}

// The VM.

void JniBridge::setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* JniBridge::getJavaVM() { return g_hidden ? nullptr : g_vm.load(); }

bool JniBridge::hasVm() { return getJavaVM() != nullptr; }

JNIEnv* JniBridge::env() { return g_hidden ? nullptr : rawEnv(); }

void JniBridge::setVmHidden(bool hidden) { g_hidden = hidden; }

std::size_t JniBridge::vmWarningCount() { return g_vmWarnings; }

bool JniBridge::bootDesktopVm(const std::vector<std::string>& options) {
    {
        // Held across the check and the creation, so two threads that boot at the same time do not
        // both try to create a VM.
        std::lock_guard<std::mutex> lock(g_bootMutex);
        if (g_vm) return true;
        JavaVM* existing = nullptr;
        jsize count = 0;
        // A VM that is already running in the process is adopted as it is. The options given here
        // do not apply to it, and the class-loader step at the end is not reached.
        if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
            g_vm = existing;
            return true;
        }
        std::vector<std::string> texts = options;
        texts.push_back("-Xrs");  // the VM leaves the process's signals alone
        std::vector<JavaVMOption> vmOptions;
        // The options point into the strings of `texts`, so that vector must not change after this
        // loop and has to live until JNI_CreateJavaVM returns.
        for (const std::string& t : texts)
            vmOptions.push_back(JavaVMOption{const_cast<char*>(t.c_str()), nullptr});
        vmOptions.push_back(
            JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmVfprintf)});
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(vmOptions.size());
        args.options = vmOptions.data();
        // An option the VM does not know makes the start fail, and so this function returns false,
        // instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
        if (rc != JNI_OK) {
            log("JniBridge: the JVM did not start (%d)", static_cast<int>(rc));
            return false;
        }
        g_vm = vm;
    }
    // Classes of our jars come from the system class loader; other threads ask it directly.
    JniMethod getLoader;
    // Runs after g_bootMutex is released and needs g_vm to be set, as the look-up goes through
    // env(). When it finds nothing the boot still counts as done; findClass then has FindClass
    // alone.
    if (findStatic(getLoader, "java/lang/ClassLoader", "getSystemClassLoader",
                   "()Ljava/lang/ClassLoader;")) {
        JniObject loader = callObject(getLoader, nullptr);
        cacheClassLoader(loader.get());
    }
    return true;
}

void JniBridge::cacheClassLoader(jobject loader) {
    JNIEnv* env = rawEnv();
    if (!env || !loader) return;
    jclass cls = env->FindClass("java/lang/ClassLoader");
    // The id comes from the base class, yet a call through it reaches the override of whatever
    // loader is cached.
    jmethodID loadClass =
        cls ? env->GetMethodID(cls, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        loadClass = nullptr;
    }
    if (cls) env->DeleteLocalRef(cls);
    if (!loadClass) return;
    jobject global = env->NewGlobalRef(loader);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Loader and method id change together under the lock that findClass takes to read them, so it
    // sees a matching pair. The reference to the previous loader is given back.
    if (g_loader) env->DeleteGlobalRef(g_loader);
    g_loader = global;
    g_loadClass = loadClass;
}

// Look-ups and calls.

bool JniBridge::findStatic(JniMethod& out, const std::string& classPath, const std::string& name,
                           const std::string& signature) {
    return find(out, classPath, name, signature, true);
}

bool JniBridge::findMethod(JniMethod& out, const std::string& classPath, const std::string& name,
                           const std::string& signature) {
    return find(out, classPath, name, signature, false);
}

void JniBridge::callVoid(const JniMethod& m, jobject instance, const JniArgs& args) {
    callWith(m, instance, args, m.result == JniKind::Void, "callVoid",
             [&](JNIEnv* env, const jvalue* v) {
                 if (instance)
                     env->CallVoidMethodA(instance, m.id, v);
                 else
                     env->CallStaticVoidMethodA(m.classRef, m.id, v);
             });
}

int JniBridge::callInt(const JniMethod& m, jobject instance, const JniArgs& args) {
    jint result = 0;
    bool ok = callWith(m, instance, args, m.result == JniKind::Int, "callInt",
                       [&](JNIEnv* env, const jvalue* v) {
                           result = instance ? env->CallIntMethodA(instance, m.id, v)
                                             : env->CallStaticIntMethodA(m.classRef, m.id, v);
                       });
    // 0 stands for a failed call as well as for a real 0, so callers cannot tell them apart by the
    // result. What a call returned before it was found to have thrown is discarded.
    return ok ? result : 0;
}

bool JniBridge::callBoolean(const JniMethod& m, jobject instance, const JniArgs& args) {
    jboolean result = JNI_FALSE;
    bool ok = callWith(m, instance, args, m.result == JniKind::Boolean, "callBoolean",
                       [&](JNIEnv* env, const jvalue* v) {
                           result = instance ? env->CallBooleanMethodA(instance, m.id, v)
                                             : env->CallStaticBooleanMethodA(m.classRef, m.id, v);
                       });
    return ok && result == JNI_TRUE;
}

std::string JniBridge::callString(const JniMethod& m, jobject instance, const JniArgs& args) {
    std::string result;
    callWith(m, instance, args, m.result == JniKind::String, "callString",
             [&](JNIEnv* env, const jvalue* v) {
                 jobject s = instance ? env->CallObjectMethodA(instance, m.id, v)
                                      : env->CallStaticObjectMethodA(m.classRef, m.id, v);
                 // Converted while the frame is still open. After an exception the returned
                 // reference means nothing, so it is not touched; a failed call and a Java null
                 // both give an empty string.
                 if (!env->ExceptionCheck()) result = toString(env, static_cast<jstring>(s));
             });
    return result;
}

JniObject JniBridge::callObject(const JniMethod& m, jobject instance, const JniArgs& args) {
    JniObject result;
    // Text results are accepted too, for callers that want to keep the Java string itself instead
    // of a converted copy.
    callWith(m, instance, args, m.result == JniKind::Object || m.result == JniKind::String,
             "callObject", [&](JNIEnv* env, const jvalue* v) {
                 jobject o = instance ? env->CallObjectMethodA(instance, m.id, v)
                                      : env->CallStaticObjectMethodA(m.classRef, m.id, v);
                 // The JniObject takes a global reference here, before callWith pops the frame
                 // that holds `o`.
                 if (!env->ExceptionCheck()) result = JniObject(o);
             });
    return result;
}

// Strings.

jstring JniBridge::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string units = toUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar), "jchar is UTF-16");
    // NewStringUTF expects JNI's modified UTF-8, which writes U+0000 and code points from U+10000
    // up differently from ordinary UTF-8. Passing UTF-16 units with a length avoids that, and a
    // zero inside the text does not end it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                               static_cast<jsize>(units.size()));
    // Clears the exception of a failed allocation, so callers have just the null to check. The
    // returned string is a local reference, which belongs to the caller's frame.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return s;
}

std::string JniBridge::toString(JNIEnv* env, jstring s) {
    if (!env || !s) return std::string();
    jsize length = env->GetStringLength(s);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards. The length
    // counts UTF-16 units, not characters.
    if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return toUtf8(units);
}

// Natives.

namespace {
// JNI's escapes: '/' separates, '_' is _1, ';' _2, '[' _3, and anything else not an ASCII
// letter or digit is _0 and four hex digits of its UTF-16 unit.
std::string mangle(const std::string& text) {
    std::string out;
    // Works on UTF-16 units, so a code point outside the 16-bit range gives two escapes.
    // "my_pkg/Foo" becomes "my_1pkg_Foo", and '$' becomes "_00024".
    for (char16_t u : toUtf16(text)) {
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
            out += static_cast<char>(u);
        } else if (u == '/') {
            out += '_';
        } else if (u == '_') {
            out += "_1";
        } else if (u == ';') {
            out += "_2";
        } else if (u == '[') {
            out += "_3";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "_0%04x", static_cast<unsigned>(u));
            out += hex;
        }
    }
    return out;
}
}  // namespace

std::string JniBridge::nativeSymbolName(const std::string& classPath, const std::string& name,
                                        const std::string& signature) {
    // For "com/x/Foo", "run" and "(I)V" this gives "Java_com_x_Foo_run", and with the signature
    // appended "Java_com_x_Foo_run__I".
    std::string symbol = "Java_" + mangle(classPath) + "_" + mangle(name);
    if (!signature.empty()) {
        std::size_t close = signature.find(')');
        // The parameter part alone goes into the long name, without its parentheses or the result
        // type. For "()V" it is empty, so the symbol ends in "__".
        std::string argTypes = signature.size() > 1 && close != std::string::npos
                                   ? signature.substr(1, close - 1)
                                   : std::string();
        symbol += "__" + mangle(argTypes);
    }
    return symbol;
}

bool JniBridge::bindNatives(const std::string& classPath, const std::vector<JniNative>& natives) {
    JNIEnv* env = JniBridge::env();
    if (!env) {
        log("JniBridge: no JVM to bind natives of %s", classPath.c_str());
        return false;
    }
    if (!validClassPath(classPath)) {
        log("JniBridge: malformed class path \"%s\"", classPath.c_str());
        return false;
    }
    std::vector<JNINativeMethod> methods;
    bool complete = true;
    for (const JniNative& n : natives) {
        std::string shortName = nativeSymbolName(classPath, n.name);
        void* fn = dlsym(RTLD_DEFAULT, shortName.c_str());
        // The short name is tried first, then the long one with the parameter types. Overloaded
        // natives need the long form, as they share one short name.
        if (!fn) fn = dlsym(RTLD_DEFAULT, nativeSymbolName(classPath, n.name, n.signature).c_str());
        if (!fn) {
            log("JniBridge: no export %s for native %s.%s%s", shortName.c_str(), classPath.c_str(),
                n.name.c_str(), n.signature.c_str());
            complete = false;
            continue;
        }
        // The entries point into the strings of `natives`, which the caller keeps alive during
        // this call.
        methods.push_back(JNINativeMethod{const_cast<char*>(n.name.c_str()),
                                          const_cast<char*>(n.signature.c_str()), fn});
    }
    // All or nothing: one missing export means that none is registered. The loop still runs to its
    // end, so the log names each missing one.
    if (!complete) return false;
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return false;
    }
    jclass cls = findClass(env, classPath);
    bool ok = false;
    if (!cls) {
        log("JniBridge: no class %s to bind natives to", classPath.c_str());
    } else {
        jint rc = env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size()));
        // clearException stands first in the condition so that it runs whatever rc says; with the
        // order turned round, a failing rc would leave the exception pending.
        ok = !clearException(env, "RegisterNatives for " + classPath) && rc == JNI_OK;
        if (!ok) log("JniBridge: natives of %s were not registered", classPath.c_str());
    }
    env->PopLocalFrame(nullptr);
    return ok;
}

}  // namespace engine
