// The Java bridge on a real JVM with -Xcheck:jni: look-ups, calls, strings, exceptions, natives.
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/jni/JniBridge.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {

// Class paths are written with slashes; the dotted form is among the look-ups expected to fail
// below.
const char* const kProbe = "org/runedash/probe/JniProbe";
// Takes one String and returns a String; shared by the echo and codePoints methods and by the
// native echo.
const char* const kString = "(Ljava/lang/String;)Ljava/lang/String;";
// Set by nativeAdd, so that a test can compare the thread it ran on with its own.
std::thread::id g_nativeThread;

// A failed look-up is recorded as a test failure but does not stop the test. The invalid method is
// still returned, and calls through it give the default value.
JniMethod staticMethod(const char* name, const char* signature) {
    JniMethod m;
    EXPECT_TRUE(JniBridge::findStatic(m, kProbe, name, signature)) << name;
    return m;
}

JniMethod instanceMethod(const char* name, const char* signature) {
    JniMethod m;
    EXPECT_TRUE(JniBridge::findMethod(m, kProbe, name, signature)) << name;
    return m;
}

// Fetches the Java side's record of calls and empties it, so a second fetch with nothing in
// between gives "". The fetch itself leaves no entry.
std::string takeCalls() {
    return JniBridge::callString(staticMethod("takeCalls", "()Ljava/lang/String;"), nullptr);
}

// Starts each test with a running JVM and an empty call record, and ends it by comparing the JVM's
// warning count with the one taken at the start.
struct JniBridgeTest : ::testing::Test {
    test::Rig rig;
    std::size_t warnings = 0;

    void SetUp() override {
        ASSERT_TRUE(rig.java({ENGINE_JAVA_PROBE_JAR}));
        // Throws away calls recorded before the test, so that what it fetches later is its own.
        takeCalls();
        // Taken last, so that warnings from starting the JVM or from the fetch above are not
        // charged to the test.
        warnings = JniBridge::vmWarningCount();
    }
    // A -Xcheck:jni warning fails the test that caused it.
    void TearDown() override {
        std::string vmLines;
        // Collects the JVM's own lines, those that begin with "jvm: ", to explain a failure; they
        // do not decide the result.
        for (auto& l : rig.logLines())
            if (l.rfind("jvm: ", 0) == 0) vmLines += l + "\n";
        EXPECT_EQ(JniBridge::vmWarningCount(), warnings) << vmLines;
    }
};

}  // namespace

// The symbol name is the link to Java: "Java_", the class path with underscores for slashes, then
// the method name. C linkage keeps it unmangled, so renaming the function or moving the Java class
// breaks the binding.
extern "C" JNIEXPORT jint JNICALL Java_org_runedash_probe_JniProbe_nativeAdd(JNIEnv*, jclass,
                                                                             jint a, jint b) {
    g_nativeThread = std::this_thread::get_id();
    return a + b;
}

// Bound only by the test that shows a failed binding registers nothing.
extern "C" JNIEXPORT jint JNICALL Java_org_runedash_probe_JniProbe_nativeSub(JNIEnv*, jclass,
                                                                             jint a, jint b) {
    return a - b;
}

// The "_1" stands for the underscore in native_echo, since a plain underscore separates the parts
// of the name.
extern "C" JNIEXPORT jstring JNICALL Java_org_runedash_probe_JniProbe_native_1echo(JNIEnv* env,
                                                                                   jclass,
                                                                                   jstring s) {
    // The angle brackets prove that the text really went through this function.
    return JniBridge::newString(env, "<" + JniBridge::toString(env, s) + ">");
}

TEST_F(JniBridgeTest, CallsReachJavaWithEachArgumentAndResultKind) {
    JniBridge::callVoid(staticMethod("hello", "()V"), nullptr);
    // The braces hold one value for each Java argument, and their kinds must match the signature.
    EXPECT_EQ(JniBridge::callInt(staticMethod("add", "(II)I"), nullptr, {2, -7}), -5);
    EXPECT_TRUE(JniBridge::callBoolean(staticMethod("not", "(Z)Z"), nullptr, {false}));
    EXPECT_FALSE(JniBridge::callBoolean(staticMethod("not", "(Z)Z"), nullptr, {true}));
    EXPECT_EQ(JniBridge::callString(staticMethod("echo", kString), nullptr, {"abc"}), "abc");
    EXPECT_EQ(JniBridge::callString(staticMethod("nothing", "()Ljava/lang/String;"), nullptr), "");

    JniObject probe = JniBridge::callObject(
        staticMethod("make", "(I)Lorg/runedash/probe/JniProbe;"), nullptr, {7});
    ASSERT_TRUE(probe);
    EXPECT_EQ(JniBridge::callInt(instanceMethod("value", "()I"), probe.get()), 7);
    JniMethod describe =
        instanceMethod("describe", "(Ljava/lang/String;IZLjava/lang/Object;)Ljava/lang/String;");
    // The number in the result is the object's value plus the argument: 7 + 2 gives 9 here, and 7
    // + 0 gives 7 below. The object argument may be a held object or null.
    EXPECT_EQ(JniBridge::callString(describe, probe.get(), {"p", 2, true, probe}),
              "p:9:true:JniProbe");
    EXPECT_EQ(JniBridge::callString(describe, probe.get(), {std::string("q"), 0, false, nullptr}),
              "q:7:false:null");

    // echo records the length of its text, not the text. The calls to value and nothing leave no
    // entry.
    EXPECT_EQ(takeCalls(),
              "hello()\nadd(2,-7)\nnot(false)\nnot(true)\necho(3)\nmake(7)\ndescribe\ndescribe");
}

// Each case spoils one part of a look-up that would otherwise succeed. The bridge must then clear
// the method, log one line and refuse to call through it.
TEST_F(JniBridgeTest, ALookUpFailsUnlessClassNameAndSignatureMatchExactly) {
    struct Case {
        const char* what;
        bool isStatic;
        const char* classPath;
        const char* name;
        const char* signature;
    };
    const Case cases[] = {
        {"missing class", true, "org/runedash/probe/Nope", "add", "(II)I"},
        {"dotted class path", true, "org.runedash.probe.JniProbe", "add", "(II)I"},
        {"missing method", true, kProbe, "subtract", "(II)I"},
        {"wrong argument types", true, kProbe, "add", "(JJ)I"},
        {"wrong result type", true, kProbe, "add", "(II)J"},
        {"static looked up as an instance method", false, kProbe, "add", "(II)I"},
        {"instance method looked up as static", true, kProbe, "value", "()I"},
        {"malformed signature", true, kProbe, "add", "(II"},
        {"trailing junk", true, kProbe, "add", "(II)II"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the single line expected below belongs to this look-up.
        clearLog();
        JniMethod m;
        m.id = reinterpret_cast<jmethodID>(1);  // a failed look-up must also clear `out`
        bool found = c.isStatic ? JniBridge::findStatic(m, c.classPath, c.name, c.signature)
                                : JniBridge::findMethod(m, c.classPath, c.name, c.signature);
        EXPECT_FALSE(found) << c.what;
        EXPECT_FALSE(m.valid()) << c.what;
        // Counted before the call below, which could add a line of its own.
        EXPECT_EQ(rig.logLines().size(), 1u) << c.what;
        EXPECT_EQ(JniBridge::callInt(m, nullptr, {1, 2}), 0) << c.what;
    }
    // The arguments {1, 2} would have suited add, so an empty record shows that no failed look-up
    // ended up calling it.
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniBridgeTest, CallsThatDoNotFitTheMethodGiveTheDefaultWithoutCallingJava) {
    JniMethod add = staticMethod("add", "(II)I");
    JniMethod value = instanceMethod("value", "()I");
    JniObject probe = JniBridge::callObject(
        staticMethod("make", "(I)Lorg/runedash/probe/JniProbe;"), nullptr, {1});
    // A String object, used below as an instance of the wrong class.
    JniObject text = JniBridge::callObject(staticMethod("echo", kString), nullptr, {"x"});
    // Drops the entries left by make and echo during preparation, so that the record must stay
    // empty from here on.
    takeCalls();

    EXPECT_EQ(JniBridge::callInt(add, nullptr, {1}), 0);         // too few
    EXPECT_EQ(JniBridge::callInt(add, nullptr, {1, "2"}), 0);    // text for an int
    EXPECT_EQ(JniBridge::callInt(add, nullptr, {1, true}), 0);   // bool for an int
    EXPECT_EQ(JniBridge::callString(add, nullptr, {1, 2}), "");  // not a text result
    EXPECT_EQ(JniBridge::callInt(add, probe.get(), {1, 2}), 0);  // static with an instance
    EXPECT_EQ(JniBridge::callInt(value, nullptr), 0);            // instance method, none
    EXPECT_EQ(JniBridge::callInt(value, text.get()), 0);         // not a JniProbe
    EXPECT_EQ(takeCalls(), "");
    // One line for each of the seven refused calls; the look-ups and calls made in preparation
    // must have logged nothing.
    EXPECT_EQ(rig.logLines().size(), 7u);
}

TEST_F(JniBridgeTest, AThrownExceptionIsLoggedClearedAndGivesTheDefault) {
    JniMethod fail = staticMethod("fail", "(Ljava/lang/String;)I");
    EXPECT_EQ(JniBridge::callInt(fail, nullptr, {"boom"}), 0);
    EXPECT_TRUE(rig.logContains("threw java.lang.IllegalStateException: boom"));
    JNIEnv* env = JniBridge::env();
    ASSERT_NE(env, nullptr);
    // JNI allows very few calls while an exception is pending, so one left behind would spoil the
    // next use of this thread. The ordinary add call below confirms that the bridge still works.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(JniBridge::callInt(staticMethod("add", "(II)I"), nullptr, {1, 1}), 2);
}

TEST_F(JniBridgeTest, TextCrossesAsUtf16SoEveryCharacterSurvives) {
    struct Case {
        std::string text;
        std::string codePoints;
        std::string back;
    };
    // Each case gives the text sent, the code points Java reports in hexadecimal, and the text
    // that comes back. The last differs from the first only for the stray byte FF, which returns
    // as the three bytes of U+FFFD. The text with a zero byte needs its length of 3 spelled out,
    // since a plain literal would be cut off at the zero.
    const Case cases[] = {
        {"plain", "70 6c 61 69 6e", "plain"},
        {"\xF0\x9F\x98\x80", "1f600", "\xF0\x9F\x98\x80"},  // outside the basic plane
        {std::string("a\0b", 3), "61 0 62", std::string("a\0b", 3)},
        {"\xE4\xB8\xAD\xE6\x96\x87", "4e2d 6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"x\xFFy", "78 fffd 79", "x\xEF\xBF\xBDy"},  // broken UTF-8 becomes U+FFFD
        {"", "", ""},
    };
    JniMethod echo = staticMethod("echo", kString);
    JniMethod codePoints = staticMethod("codePoints", kString);
    for (const Case& c : cases) {
        EXPECT_EQ(JniBridge::callString(codePoints, nullptr, {c.text}), c.codePoints)
            << c.codePoints;
        EXPECT_EQ(JniBridge::callString(echo, nullptr, {c.text}), c.back) << c.codePoints;
    }
    takeCalls();
    // Five bytes of UTF-8 go in, but Java counts UTF-16 units: two for the character outside the
    // basic plane and one for the "!".
    JniBridge::callString(echo, nullptr, {"\xF0\x9F\x98\x80!"});
    EXPECT_EQ(takeCalls(), "echo(3)");  // a surrogate pair and one more unit
}

// Mixes numbers, text, objects and exceptions in one long native call, where local references
// would pile up if the bridge did not free them.
TEST_F(JniBridgeTest, AThousandCallsLeaveNoLocalReferenceBehind) {
    JniMethod add = staticMethod("add", "(II)I");
    JniMethod echo = staticMethod("echo", kString);
    JniMethod make = staticMethod("make", "(I)Lorg/runedash/probe/JniProbe;");
    JniMethod fail = staticMethod("fail", "(Ljava/lang/String;)I");
    int sum = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += JniBridge::callInt(add, nullptr, {i, 1});
        EXPECT_EQ(JniBridge::callString(echo, nullptr, {std::to_string(i)}), std::to_string(i));
        // Held only for one round, so its reference has to go when the loop body ends.
        JniObject p = JniBridge::callObject(make, nullptr, {i});
        // Ten of the rounds also go through the exception path, which has its own references to
        // give back.
        if (i % 100 == 0) JniBridge::callInt(fail, nullptr, {"again"});
        // Empties the Java record now and then, so that it does not grow through the whole loop.
        if (i % 50 == 0) takeCalls();
    }
    // Each round adds i + 1, so the total is 499500 + 1000 = 500500.
    EXPECT_EQ(sum, 1000 * 999 / 2 + 1000);
    // TearDown fails the test on any -Xcheck:jni warning, such as local references piling up.
}

TEST_F(JniBridgeTest, JavaCallsBackIntoOurExportedNatives) {
    // Binding has to come first, because the via methods below call these natives from Java.
    ASSERT_TRUE(JniBridge::bindNatives(kProbe, {{"nativeAdd", "(II)I"}, {"native_echo", kString}}));
    // Reset to the id of no thread, so that a value left from earlier cannot satisfy the check
    // below.
    g_nativeThread = std::thread::id();
    // nativeAdd gives 5 and the Java side turns it into 50, so the result shows that both were
    // reached.
    EXPECT_EQ(JniBridge::callInt(staticMethod("viaNativeAdd", "(II)I"), nullptr, {2, 3}), 50);
    EXPECT_EQ(g_nativeThread, std::this_thread::get_id());  // at once, on the calling thread
    // The inner brackets come from the native function and the outer ones from Java. The text
    // crosses the border in both directions.
    EXPECT_EQ(JniBridge::callString(staticMethod("viaNativeEcho", kString), nullptr,
                                    {"x\xF0\x9F\x98\x80"}),
              "[<x\xF0\x9F\x98\x80>]");
    // Repeated so that local references left by the native side would bring a warning, which
    // TearDown catches.
    for (int i = 0; i < 1000; ++i)
        JniBridge::callString(staticMethod("viaNativeEcho", kString), nullptr, {"n"});
}

TEST_F(JniBridgeTest, AMissingExportFailsTheBindingAndIsNamed) {
    // nativeSub has an export and nativeGone has none. One missing symbol fails the whole binding,
    // even though the other comes first in the list.
    EXPECT_FALSE(JniBridge::bindNatives(kProbe, {{"nativeSub", "(II)I"}, {"nativeGone", "()V"}}));
    EXPECT_TRUE(rig.logContains("Java_org_runedash_probe_JniProbe_nativeGone"));
    // Nothing was registered: the Java side still finds no implementation of nativeSub.
    EXPECT_EQ(JniBridge::callInt(staticMethod("viaNativeSub", "(II)I"), nullptr, {1, 1}), 0);
    // Needed beside the result above: 1 - 1 is 0, the same as the default, so only the log tells a
    // failed call from a working one.
    EXPECT_TRUE(rig.logContains("UnsatisfiedLinkError"));
}

// Only builds strings, so it needs neither the fixture nor a JVM.
TEST(JniBridge, NativeNamesUseJniEscapes) {
    struct Case {
        const char* classPath;
        const char* name;
        const char* signature;
        const char* symbol;
    };
    // "_" becomes "_1", ";" becomes "_2", "[" becomes "_3", and a character outside ASCII becomes
    // "_0" with four hexadecimal digits, so U+00E9 gives "_000e9". An empty signature gives the
    // short name. Otherwise the argument types follow two underscores, without the result type:
    // "(I[Ljava/lang/String;)V" ends in "__I_3Ljava_lang_String_2".
    const Case cases[] = {
        {"com/x/Foo", "bar", "", "Java_com_x_Foo_bar"},
        {"com/x/Foo_Bar", "do_it", "", "Java_com_x_Foo_1Bar_do_1it"},
        {"com/x/Foo", "bar", "(I[Ljava/lang/String;)V",
         "Java_com_x_Foo_bar__I_3Ljava_lang_String_2"},
        {"com/x/Caf\xC3\xA9", "f", "", "Java_com_x_Caf_000e9_f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JniBridge::nativeSymbolName(c.classPath, c.name, c.signature), c.symbol);
}

TEST_F(JniBridgeTest, WithoutAJvmEveryLookUpAndCallFails) {
    // Looked up while the JVM is still there, so that the failures below come from its absence and
    // not from an invalid method.
    JniMethod add = staticMethod("add", "(II)I");
    JniMethod echo = staticMethod("echo", kString);
    {
        // Hides the JVM until the block ends; the object must stay named, or the JVM would be back
        // at once.
        auto hidden = rig.withoutJvm();
        EXPECT_EQ(JniBridge::env(), nullptr);
        EXPECT_FALSE(JniBridge::hasVm());
        JniMethod m;
        EXPECT_FALSE(JniBridge::findStatic(m, kProbe, "add", "(II)I"));
        EXPECT_EQ(JniBridge::callInt(add, nullptr, {1, 2}), 0);
        EXPECT_EQ(JniBridge::callString(echo, nullptr, {"x"}), "");
        EXPECT_FALSE(JniBridge::bindNatives(kProbe, {{"nativeAdd", "(II)I"}}));
        EXPECT_TRUE(rig.logContains("no JVM"));
    }
    // The method found before the JVM was hidden works again without a new look-up, and the record
    // below holds this call alone.
    EXPECT_EQ(JniBridge::callInt(add, nullptr, {1, 2}), 3);
    EXPECT_EQ(takeCalls(), "add(1,2)");
}

TEST_F(JniBridgeTest, OnLoadTakesTheVmAndOtherThreadsAttachOnTheirOwn) {
    // Hands the bridge the JVM that is already running, as Java does when it loads a native
    // library.
    EXPECT_EQ(JNI_OnLoad(JniBridge::getJavaVM(), nullptr), JNI_VERSION_1_6);
    int result = 0;
    // A plain C++ thread, unknown to the JVM at first. The test does nothing to attach it, so the
    // bridge must do so on first use.
    std::thread worker([&] {
        JniMethod add;
        // If the look-up fails, result stays 0 and the check after the join reports it.
        if (JniBridge::findStatic(add, kProbe, "add", "(II)I"))
            result = JniBridge::callInt(add, nullptr, {20, 22});
    });
    // The join must come before result is read; it is also what makes the shared variable work
    // without a lock.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(takeCalls(), "add(20,22)");
}
