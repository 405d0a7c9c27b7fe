#include "browser/control/thermo_control.h"

#include <QVBoxLayout>

namespace keld::browser {

NORVThermo::NORVThermo(QWidget* parent) : QWidget(parent), notice_(new QLabel(this)) {
  setObjectName("NORVThermo1");
  notice_->setObjectName("lblNotBuilt");
  notice_->setText(kStreamPagesNotBuilt);
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
}

void NORVThermo::ShowStream(std::int32_t tabIndex) { shown_ = tabIndex; }

}  // namespace keld::browser
