// The whole GO handler on a real TForm1: the search, the three texts and the
// three label updates. Runs on Qt's offscreen platform unless told otherwise.

#include "AllocationCounter.h"
#include "FormBehaviour.h"
#include "Unit1.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_Button1Click(benchmark::State& state)
{
    TForm1 form;
    form.Button1Click(); // the labels take their final size once
    const long before = AllocationCount();
    for (auto _ : state)
        form.Button1Click();
    ReportAllocations(state, before);
}
BENCHMARK(BM_Button1Click);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    InitializeFormSupport();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
