#include "CarriedElements.h"

#include <QMimeData>
#include <QUuid>

namespace {

// The data of a carried drag: the elements themselves, for this run only. What it offers as
// data names this run, so that nothing outside it learns the elements.
class TCarriedMimeData : public QMimeData {
public:
    explicit TCarriedMimeData(TCarriedElements elements) : Elements(std::move(elements)) {}
    QStringList formats() const override { return {CarriedMimeType()}; }
    bool hasFormat(const QString &type) const override { return type == CarriedMimeType(); }
    static QString CarriedMimeType() {
        return QStringLiteral("application/x-zyrn-librarian-elements");
    }
    const TCarriedElements Elements;

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override {
        static const QByteArray run = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        return type == CarriedMimeType() ? QVariant(run) : QVariant();
    }
};

} // namespace

int TCarriedElements::Count() const {
    return WithElementType(
        Kind, [this](auto type) { return int(ListOf<typename decltype(type)::Element>().size()); });
}

std::unique_ptr<QMimeData> MakeCarriedDragData(TCarriedElements elements) {
    return std::make_unique<TCarriedMimeData>(std::move(elements));
}

const TCarriedElements *CarriedElements(const QMimeData *data) {
    const auto *carried = dynamic_cast<const TCarriedMimeData *>(data);
    return carried ? &carried->Elements : nullptr;
}
