// Minimal stand-in until advertising is built.
#include "services/InternetReachabilityAdsInitializator.h"
