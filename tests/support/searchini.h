#pragma once
// A search.ini with three engines and keys of other kinds that must survive a save.
#include <QByteArray>

namespace varnelo::test {

inline const QByteArray kThreeEnginesSearchIni =
    "; engines\n"
    "[sum total]\ncount=3\nnote=keep me\n\n"
    "[engine0]\ntitle=Alpha\nstring1=https://a.example/?q=\nstring2=\nselected=true\n\n"
    "[engine1]\ntitle=Beta\nstring1=https://b.example/?q=\nstring2=\nselected=True\n\n"
    "[engine2]\ntitle=Gamma\nstring1=https://c.example/s?q=\nstring2=&lang=en\n"
    "selected=true\nextra=1\n\n"
    "[other]\nkey=value\n";

}  // namespace varnelo::test
