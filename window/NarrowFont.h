// The columns' font: a narrow cut of the dialog font, or the dialog font drawn narrower where no such cut exists.
#pragma once

#include <QFont>
#include <QStringList>

// The first of narrowFamilies the system has, at base's size; where it has none (a Windows without Office has no
// Arial Narrow), base drawn at the width of Arial Narrow against Arial.
QFont NarrowFont(const QStringList& narrowFamilies, const QFont& base);
