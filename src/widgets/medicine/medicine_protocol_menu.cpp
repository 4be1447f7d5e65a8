#include "widgets/medicine/medicine_protocol_menu.h"

#include "services/medicine/protocol_store.h"

#include <QDateTime>
#include <QMenu>

namespace orvanta {

namespace {

QString tr2(bool english, const char *en, const char16_t *bn)
{
    return english ? QString::fromUtf8(en) : QString::fromUtf16(bn);
}

} // namespace

void MedicineProtocolMenu::fill(QMenu *menu, bool en, ProtocolStore *store, const Actions &a)
{
    menu->addAction(tr2(en, "Steroid taper…", u"স্টেরয়েড টেপার…"), menu, a.taper);
    menu->addAction(tr2(en, "Weekly titration…", u"সাপ্তাহিক আপটাইট্রেশন…"), menu, a.titration);
    if (store)
        menu->addAction(tr2(en, "New protocol…", u"নতুন প্রোটোকল…"), menu, [a] { a.edit(std::nullopt); });
    menu->addSeparator();
    const qint64 now = store ? store->nowMs() : QDateTime::currentMSecsSinceEpoch();
    for (const ProtocolTemplate &p : DosingProtocols::builtIns()) {
        QMenu *sub = menu->addMenu(en ? p.nameEn : p.nameBn);
        sub->addAction(tr2(en, "Apply", u"প্রয়োগ করুন"), menu, [a, p] { a.apply(p); });
        if (store)
            sub->addAction(tr2(en, "Copy and edit…", u"কপি করে সম্পাদনা…"), menu,
                           [a, p, now] { a.edit(DosingProtocols::copyOf(p, now)); });
    }
    if (!store)
        return;
    const QList<ProtocolTemplate> custom = store->protocols();
    if (!custom.isEmpty())
        menu->addSection(tr2(en, "My protocols", u"আমার প্রোটোকল"));
    for (const ProtocolTemplate &p : custom) {
        QMenu *sub = menu->addMenu(en ? p.nameEn : p.nameBn);
        sub->setObjectName(QStringLiteral("customProtocol"));
        sub->addAction(tr2(en, "Apply", u"প্রয়োগ করুন"), menu, [a, p] { a.apply(p); });
        sub->addAction(tr2(en, "Edit…", u"সম্পাদনা…"), menu, [a, p] { a.edit(p); });
        sub->addAction(tr2(en, "Delete", u"মুছুন"), menu, [a, id = p.id] { a.remove(id); });
    }
}

} // namespace orvanta
