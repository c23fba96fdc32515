/*
 * Lists network interfaces by asking the kernel's routing netlink socket for two dumps on one
 * socket: first every link, each turned into a NetworkInterface, then every IPv6 address, each
 * attached to the interface whose index it names. dump sends a request and passes each reply
 * message to a callback until NLMSG_DONE or an error. interface_of and add_address read a
 * message's attributes. The link dump has to come first, because an address finds its owner only
 * among the interfaces already gathered.
 */
#include "net/interface_listing.h"

#include <linux/if.h>
#include <linux/if_addr.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace winplat::net {
namespace {

// The most bytes one recv takes in; a dump can span several reads, and dump keeps reading until
// NLMSG_DONE.
constexpr std::size_t kReceiveBytes = 64 * 1024;

// Owns the netlink descriptor and closes it once on destruction; fd_ is negative when socket
// failed, leaving errno for the caller to read at once.
class NetlinkSocket {
 public:
  NetlinkSocket() : fd_(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
  ~NetlinkSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  NetlinkSocket(const NetlinkSocket&) = delete;
  NetlinkSocket& operator=(const NetlinkSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Whether a whole message starts here (NLMSG_OK, without its mix of signed and unsigned).
bool fits(const char* at, std::size_t left) {
  // Checked before nlmsg_len is read; a length below a header's size would leave the loop in dump
  // stuck at the same offset, and one above the bytes left would read past them.
  if (left < sizeof(nlmsghdr)) return false;
  const auto length = reinterpret_cast<const nlmsghdr*>(at)->nlmsg_len;
  return length >= sizeof(nlmsghdr) && length <= left;
}

// Asks the kernel for every object of a kind (RTM_GETLINK, RTM_GETADDR) and hands each message on; answers 0
// or -errno. The kernel answers a dump at once, so the reads need no bound.
int dump(int fd, std::uint16_t type, unsigned char family, const std::function<void(const nlmsghdr&)>& each) {
  struct {
    nlmsghdr header;
    rtgenmsg body;
  } request{};
  request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.body);
  request.header.nlmsg_type = type;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  // The sequence number is just the request's type; replies are not matched against it.
  request.header.nlmsg_seq = type;
  request.body.rtgen_family = family;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) < 0) {
    return -errno;
  }
  std::vector<std::uint32_t> buffer(kReceiveBytes / sizeof(std::uint32_t));  // aligned for the headers
  for (;;) {
    // A read interrupted by a signal is retried rather than ending the dump.
    const long got = ::recv(fd, buffer.data(), kReceiveBytes, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -errno;
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    for (std::size_t at = 0; fits(bytes + at, static_cast<std::size_t>(got) - at);) {
      const auto* message = reinterpret_cast<const nlmsghdr*>(bytes + at);
      if (message->nlmsg_type == NLMSG_DONE) return 0;
      if (message->nlmsg_type == NLMSG_ERROR) {
        // The kernel reports a failure as a negative errno in nlmsgerr.error, so it comes back in
        // the same form as the other failures.
        return static_cast<const nlmsgerr*>(NLMSG_DATA(message))->error;
      }
      each(*message);
      // Clamped so that got - at cannot wrap: with got 100, at 96 and a 10-byte message aligned to
      // 12, at would be 108, becomes 100, fits sees 0 bytes left, and the next recv follows.
      at = std::min<std::size_t>(at + NLMSG_ALIGN(message->nlmsg_len), static_cast<std::size_t>(got));
    }
  }
}

std::string text_of(const rtattr& attribute) {
  const auto* text = static_cast<const char*>(RTA_DATA(&attribute));
  // strnlen stops at the payload's end, so a name without a terminating NUL stays in bounds, and a
  // trailing NUL is not kept.
  return std::string(text, strnlen(text, RTA_PAYLOAD(&attribute)));
}

LinkState state_of(unsigned char oper_state, unsigned flags) {
  switch (oper_state) {
    case IF_OPER_UP: return LinkState::up;
    case IF_OPER_DOWN: return LinkState::down;
    case IF_OPER_LOWERLAYERDOWN: return LinkState::lower_layer_down;
    case IF_OPER_TESTING: return LinkState::testing;
    case IF_OPER_DORMANT: return LinkState::dormant;
    case IF_OPER_NOTPRESENT: return LinkState::not_present;
    // Also reached for IF_OPER_UNKNOWN; an interface both up and running counts as up, anything
    // else as down.
    default:
      // Interfaces that track no state (the loopback interface among them) say "unknown" while they run.
      return (flags & IFF_UP) && (flags & IFF_RUNNING) ? LinkState::up : LinkState::down;
  }
}

NetworkInterface interface_of(const nlmsghdr& message) {
  const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
  NetworkInterface result;
  result.index = static_cast<std::uint32_t>(info->ifi_index);
  result.loopback = (info->ifi_flags & IFF_LOOPBACK) != 0;
  result.ethernet = info->ifi_type == ARPHRD_ETHER;
  // Stays unknown when the message has no IFLA_OPERSTATE, leaving state_of to decide from the
  // flags.
  unsigned char oper_state = IF_OPER_UNKNOWN;
  // Signed, because RTA_NEXT subtracts each attribute's aligned length from it and RTA_OK stops
  // once too little is left.
  int left = static_cast<int>(IFLA_PAYLOAD(&message));
  for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
    switch (attribute->rta_type) {
      case IFLA_IFNAME: result.name = text_of(*attribute); break;
      case IFLA_IFALIAS: result.alias = text_of(*attribute); break;
      case IFLA_OPERSTATE: oper_state = *static_cast<const unsigned char*>(RTA_DATA(attribute)); break;
      case IFLA_MTU: std::memcpy(&result.mtu, RTA_DATA(attribute), sizeof result.mtu); break;
      case IFLA_ADDRESS: {
        const auto* bytes = static_cast<const std::uint8_t*>(RTA_DATA(attribute));
        result.hardware_address.assign(bytes, bytes + RTA_PAYLOAD(attribute));
        break;
      }
      default: break;
    }
  }
  result.state = state_of(oper_state, info->ifi_flags);
  return result;
}

void add_address(const nlmsghdr& message, std::vector<NetworkInterface>& interfaces) {
  const auto* info = static_cast<const ifaddrmsg*>(NLMSG_DATA(&message));
  // Only IPv6 addresses are kept, whatever the family the dump was asked for.
  if (info->ifa_family != AF_INET6) return;
  const auto owner = std::find_if(interfaces.begin(), interfaces.end(),
                                  [&](const NetworkInterface& each) { return each.index == info->ifa_index; });
  // An address whose interface index is not among the listed links is dropped.
  if (owner == interfaces.end()) return;
  InterfaceAddress address;
  address.address.family = Family::v6;
  address.prefix_length = info->ifa_prefixlen;
  // The header's flags hold only 8 bits; an IFA_FLAGS attribute, when present, carries the full
  // 32-bit set and replaces them.
  std::uint32_t flags = info->ifa_flags;
  bool has_address = false;
  int left = static_cast<int>(IFA_PAYLOAD(&message));
  for (const rtattr* attribute = IFA_RTA(info); RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
    if (attribute->rta_type == IFA_ADDRESS && RTA_PAYLOAD(attribute) == 16) {
      std::memcpy(address.address.address.data(), RTA_DATA(attribute), 16);
      has_address = true;
    } else if (attribute->rta_type == IFA_FLAGS) {
      std::memcpy(&flags, RTA_DATA(attribute), sizeof flags);
    } else if (attribute->rta_type == IFA_CACHEINFO) {
      // Without this attribute both lifetimes keep their all-ones default.
      ifa_cacheinfo lifetimes;
      std::memcpy(&lifetimes, RTA_DATA(attribute), sizeof lifetimes);
      address.valid_seconds = lifetimes.ifa_valid;
      address.preferred_seconds = lifetimes.ifa_prefered;
    }
  }
  // A message without a 16-byte IFA_ADDRESS adds nothing.
  if (!has_address) return;
  // Only link-scope addresses get the interface index as scope id; others keep the Endpoint's
  // default.
  if (info->ifa_scope == RT_SCOPE_LINK) address.address.scope_id = info->ifa_index;
  address.tentative = (flags & IFA_F_TENTATIVE) != 0;
  address.deprecated = (flags & IFA_F_DEPRECATED) != 0;
  owner->ipv6_addresses.push_back(address);
}

}  // namespace

int list_interfaces(std::vector<NetworkInterface>& interfaces) {
  // Cleared first, so a failure part way leaves only the interfaces gathered before it.
  interfaces.clear();
  const NetlinkSocket socket;
  if (socket.fd() < 0) return -errno;
  if (const int error = dump(socket.fd(), RTM_GETLINK, AF_UNSPEC,
                             [&](const nlmsghdr& message) {
                               if (message.nlmsg_type == RTM_NEWLINK) interfaces.push_back(interface_of(message));
                             })) {
    return error;
  }
  return dump(socket.fd(), RTM_GETADDR, AF_INET6, [&](const nlmsghdr& message) {
    if (message.nlmsg_type == RTM_NEWADDR) add_address(message, interfaces);
  });
}

}  // namespace winplat::net
