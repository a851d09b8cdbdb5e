// The form's list boxes and option buttons were sized for a system whose list rows have a one-pixel text margin and
// whose option marks sit close to their caption; the toolkit's roomier defaults would clip addresses, MACs and the
// caption "PC's  conectadas.".
#include "window/FormStyle.h"

#include <QAbstractItemView>
#include <QRadioButton>

int FormStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // A list row's text margin is this metric plus one pixel on each side.
    if (metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView*>(widget))
        return 0;
    if (metric == PM_RadioButtonLabelSpacing && qobject_cast<const QRadioButton*>(widget))
        return std::max(1, QProxyStyle::pixelMetric(metric, option, widget) / 3);
    return QProxyStyle::pixelMetric(metric, option, widget);
}
