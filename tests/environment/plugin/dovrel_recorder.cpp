// Stands in for the print library: records which entry point was called and
// with what, for the test that holds the library loaded to read it back.
#define EXPORT __attribute__((visibility("default")))

namespace {

void record(const char* name, void* dataSet, void* ambiente);

} // namespace

extern "C" {

EXPORT const char* dovrelChiamata = nullptr;
EXPORT void* dovrelDataSet = nullptr;
EXPORT void* dovrelAmbiente = nullptr;

EXPORT void ShowDovrel11FormD(void* dataSet, void* ambiente)
{
    record("ShowDovrel11FormD", dataSet, ambiente);
}

#ifndef DOVREL_WITHOUT_MEM_FORM
EXPORT void ShowDovrel11MemFormD(void* dataSet, void* ambiente)
{
    record("ShowDovrel11MemFormD", dataSet, ambiente);
}
#endif

} // extern "C"

namespace {

void record(const char* name, void* dataSet, void* ambiente)
{
    dovrelChiamata = name;
    dovrelDataSet = dataSet;
    dovrelAmbiente = ambiente;
}

} // namespace
