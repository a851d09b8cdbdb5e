// The three result lists keep one selected row between them.
#include <QSignalSpy>

#include "WindowTest.h"

namespace {

struct Pick {
    const char* list;
    int row;
};

void PrintTo(const Pick& p, std::ostream* os)
{
    *os << p.list << " row " << p.row;
}

class ListSelection : public WindowTest, public ::testing::WithParamInterface<Pick> {
protected:
    QListWidget* List(const std::string& name)
    {
        if (name == "ListIP")
            return window->ListIP;
        if (name == "ListMAC")
            return window->ListMAC;
        return window->ListMACH;
    }
};

TEST_P(ListSelection, ARowPickedInOneListIsPickedInTheOtherTwoOnce)
{
    for (int row = 0; row < 5; ++row) {
        window->ListMACH->addItem(QString("host%1").arg(row));
        window->ListIP->addItem(QString("198.18.0.%1").arg(row));
        window->ListMAC->addItem(QString("00-00-00-00-00-0%1").arg(row));
    }
    window->ListIP->setCurrentRow(1);  // an earlier pick, to move away from
    QSignalSpy ip(window->ListIP, &QListWidget::currentRowChanged);
    QSignalSpy mac(window->ListMAC, &QListWidget::currentRowChanged);
    QSignalSpy mach(window->ListMACH, &QListWidget::currentRowChanged);

    List(GetParam().list)->setCurrentRow(GetParam().row);  // what a click or an arrow key does

    for (QListWidget* list : {window->ListIP, window->ListMAC, window->ListMACH}) {
        EXPECT_EQ(list->currentRow(), GetParam().row) << list->objectName().toStdString();
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->row(list->selectedItems().front()), GetParam().row);
    }
    // Each list changed once: the handlers reached an end instead of calling each other round.
    EXPECT_EQ(ip.count(), 1);
    EXPECT_EQ(mac.count(), 1);
    EXPECT_EQ(mach.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListSelection,
                         ::testing::Values(Pick{"ListMAC", 3}, Pick{"ListIP", 3}, Pick{"ListMACH", 4},
                                           Pick{"ListIP", 0}),
                         [](const auto& info) {
                             return std::string(info.param.list) + "Row" + std::to_string(info.param.row);
                         });

}  // namespace
