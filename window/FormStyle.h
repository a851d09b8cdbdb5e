// The toolkit's style with the two spacings the form's narrow controls cannot afford.
#pragma once

#include <QProxyStyle>

class FormStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
