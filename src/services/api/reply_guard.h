#pragma once
// Owns a QNetworkReply for the scope of the coroutine that awaits it, so the reply is released
// on every path (return, exception, time-out).
//
// On destruction: the handlers attached to the reply's data signals are disconnected (they
// may refer to the coroutine's locals), an unfinished reply is aborted, and the reply is
// deleted later, never at once, since Qt may still be delivering one of its signals. The
// reply's own wiring to the network layer stays connected, so the abort reaches the wire.
// Not copyable; moving hands the reply over. A null reply is allowed and left alone.

class QNetworkReply;

namespace orvanta {

class ReplyGuard
{
public:
    explicit ReplyGuard(QNetworkReply *reply) noexcept : _reply(reply) {}
    ~ReplyGuard();
    ReplyGuard(const ReplyGuard &) = delete;
    ReplyGuard &operator=(const ReplyGuard &) = delete;
    ReplyGuard(ReplyGuard &&other) noexcept : _reply(other.release()) {}
    ReplyGuard &operator=(ReplyGuard &&other) = delete;

    QNetworkReply *get() const noexcept { return _reply; }
    // Gives the reply up without touching it.
    QNetworkReply *release() noexcept
    {
        QNetworkReply *r = _reply;
        _reply = nullptr;
        return r;
    }

private:
    QNetworkReply *_reply;
};

} // namespace orvanta
