#pragma once
// AboutWindow ("关于Lumetta"): the banner, the product's name, version and build time, the
// credits, a contact link and a notice; "最新信息" opens the site's home page.

#include <QDialog>

namespace lumetta::app {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // `site` is the configured "站点地址" (empty: no site).
    AboutWindow(QWidget* parent, const QString& site);
};

}  // namespace lumetta::app
