// A shared library for the loading tests: one function with a known answer.
extern "C" __attribute__((visibility("default"))) int vrundaTestPluginAnswer()
{
    return 42;
}
