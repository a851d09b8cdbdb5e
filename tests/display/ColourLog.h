// Watches the result lists' colours change, for the display tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <QEvent>
#include <QListWidget>

// Records, in order, every back-colour change of the three result lists: of the viewport each list draws its rows on.
class ColourLog : public QObject {
public:
    struct Change {
        std::string List;
        QColor Colour;
        bool operator==(const Change&) const = default;
    };

    void Watch(QListWidget* list)
    {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            auto* rows = static_cast<QWidget*>(watched);
            Changes.push_back({rows->parent()->objectName().toStdString(), rows->palette().color(QPalette::Base)});
        }
        return false;
    }

    std::vector<Change> Changes;
};

inline void PrintTo(const ColourLog::Change& c, std::ostream* os)
{
    *os << c.List << " " << c.Colour.name().toStdString();
}
