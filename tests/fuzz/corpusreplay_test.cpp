// Every input in fuzz/corpus/<harness>/, the seeds and each one that once found a fault, run
// through the fuzzers' own entry points under the sanitizers of the test build. A broken property
// aborts the run with the harness's message.
#include "harnesses.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace varnelo::fuzz {

// Test names and failures show the harness by name.
void PrintTo(const Harness& harness, std::ostream* out)
{
    *out << harness.name;
}

namespace {

class CorpusReplay : public ::testing::TestWithParam<Harness> {};

TEST_P(CorpusReplay, EveryInputPasses)
{
    const QDir corpus(QStringLiteral(VARNELO_FUZZ_CORPUS "/") + QString::fromLatin1(GetParam().name));
    const QStringList inputs = corpus.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty()) << "no corpus in " << corpus.path().toStdString();
    for (const QString& name : inputs) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplay, ::testing::ValuesIn(AllHarnesses().begin(), AllHarnesses().end()),
                         [](const ::testing::TestParamInfo<Harness>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelo::fuzz
