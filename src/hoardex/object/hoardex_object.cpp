#include "hoardex/object/hoardex_object.h"

#include "hoardex/box/box_base.h"
#include "hoardex/hoardex_error.h"
#include "hoardex/object/hoardex_list.h"

namespace hoardex {

void HoardexObject::requireInitialized() const
{
    if (!_boxRaw)
        throw HoardexError(QStringLiteral("This object is currently not in a box."));
}

QCoro::Task<void> HoardexObject::save()
{
    requireInitialized();
    auto box = _box.lock();
    if (!box)
        throw HoardexError(QStringLiteral("Box has already been closed."));
    return box->put(*_key, HoardexValue(std::static_pointer_cast<HoardexStorable>(shared_from_this())));
}

QCoro::Task<void> HoardexObject::deleteFromBox()
{
    requireInitialized();
    auto box = _box.lock();
    if (!box)
        throw HoardexError(QStringLiteral("Box has already been closed."));
    return box->remove(*_key);
}

void HoardexObject::checkAttachable(const HoardexKey &key, const BoxBaseImpl *box) const
{
    if (_boxRaw && _boxRaw != box)
        throw HoardexError(
            QStringLiteral("The same instance of an HoardexObject cannot be stored in two different boxes."));
    if (_boxRaw == box && _key && *_key != key)
        throw HoardexError(QStringLiteral("The same instance of an HoardexObject cannot be stored with two different "
                                          "keys (\"%1\" and \"%2\").")
                               .arg(describe(*_key), describe(key)));
}

void HoardexObject::init(const HoardexKey &key, BoxBaseImpl *box)
{
    checkAttachable(key, box);
    _box = box->weak_from_this();
    _boxRaw = box;
    _key = key;
}

void HoardexObject::dispose()
{
    auto links = std::move(_listLinks);
    _listLinks.clear();
    for (auto &[weak, count] : links)
        if (auto list = weak.lock())
            list->invalidate();
    _box.reset();
    _boxRaw = nullptr;
    _key.reset();
}

void HoardexObject::linkHoardexList(const std::shared_ptr<HoardexListImpl> &list)
{
    requireInitialized();
    for (auto &[weak, count] : _listLinks) {
        if (weak.lock() == list) {
            ++count;
            return;
        }
    }
    _listLinks.emplace_back(list, 1);
}

void HoardexObject::unlinkHoardexList(const HoardexListImpl *list)
{
    for (auto it = _listLinks.begin(); it != _listLinks.end(); ++it) {
        if (it->first.lock().get() == list) {
            if (--it->second <= 0)
                _listLinks.erase(it);
            return;
        }
    }
    Q_ASSERT_X(false, "HoardexObject::unlinkHoardexList", "the list must hold the object");
}

bool HoardexObject::isInHoardexList(const HoardexListImpl *list) const
{
    for (const auto &[weak, count] : _listLinks)
        if (weak.lock().get() == list)
            return true;
    return false;
}

} // namespace hoardex
