/*
 * Asks GIO's resolver for a host's addresses and reports them once. The cancellable called ticket
 * ties it together: it carries a pointer back to the owner, and both the deadline and the
 * destructor cancel it. A timeout therefore comes in through OnAnswer as a failed look-up, while
 * after destruction OnAnswer finds no owner and reports nothing.
 */
#include "vorn/engine/webrtc/transport/host_lookup.h"

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

constexpr std::chrono::seconds LongestWait{3};

// The answer comes even when the look-up is gone, so it finds its way through the ticket, which it keeps alive.
constexpr const char* OwnerKey = "vorn-host-lookup";

}  // namespace

HostLookup::HostLookup(RtcThread& thread, const std::string& host, Callback onDone)
    : onDone(std::move(onDone)), deadline(thread, [this] { g_cancellable_cancel(ticket.get()); }) {
    g_object_set_data(G_OBJECT(ticket.get()), OwnerKey, this);
    thread.Await(ticket.get());
    deadline.Start(LongestWait);
    const CHandle<GResolver, g_object_unref> resolver(g_resolver_get_default());
    // OnAnswer takes over the reference added here, even when it returns early.
    g_resolver_lookup_by_name_async(resolver.get(), host.c_str(), ticket.get(), OnAnswer, g_object_ref(ticket.get()));
}

HostLookup::~HostLookup() {
    // Cleared before the cancelling, so that an answer set off by it finds no owner.
    g_object_set_data(G_OBJECT(ticket.get()), OwnerKey, nullptr);
    g_cancellable_cancel(ticket.get());
}

void HostLookup::OnAnswer(GObject* resolver, GAsyncResult* result, gpointer ticket) {
    const CHandle<GObject, g_object_unref> heldTicket(G_OBJECT(ticket));
    auto* self = static_cast<HostLookup*>(g_object_get_data(heldTicket.get(), OwnerKey));
    if (!self) return;

    self->deadline.Stop();
    Log::Guard([&] {
        // A failed look-up gives a null list, which leaves `addresses` empty.
        const CHandle<GList, g_resolver_free_addresses> found(
            g_resolver_lookup_by_name_finish(G_RESOLVER(resolver), result, nullptr));
        std::vector<std::string> addresses;
        for (const GList* entry = found.get(); entry; entry = entry->next) {
            const CHandle<char, g_free> text(g_inet_address_to_string(G_INET_ADDRESS(entry->data)));
            addresses.emplace_back(text.get());
        }
        self->onDone(addresses);
    });
}

}  // namespace Vorn::Engine
