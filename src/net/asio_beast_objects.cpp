// The one copy of Asio's and Beast's non-template code (TLS included). Every
// file of the build sees BOOST_ASIO_SEPARATE_COMPILATION and
// BOOST_BEAST_SEPARATE_COMPILATION (set on tarnwick_ground) and so only
// declares it, instead of compiling it again inline.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
