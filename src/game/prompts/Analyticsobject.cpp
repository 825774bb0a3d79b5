#include "game/prompts/Analyticsobject.h"

#include <string>

#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace toyswap {
namespace {

using engine::analytics::AnalyticsSdk;
using engine::analytics::DependencyStatus;

// The continuation of every check: one plain function with no state of its own, run on
// the SDK's worker. It reaches only the SDK, whose operations are safe from any thread and
// which joins its worker before it goes, and the log, which is thread-safe.
void DependenciesChecked(AnalyticsSdk& sdk, DependencyStatus status) {
  if (status == DependencyStatus::Available) {
    sdk.DefaultApp();
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetCrashCollectionEnabled(true);
    return;
  }
  engine::Log::Error("Could not resolve all analytics dependencies: " +
                     std::string(engine::analytics::StatusName(status)));
}

}  // namespace

void Analyticsobject::OnStart() {
  AnalyticsSdk* sdk = GetScene().Find<AnalyticsSdk>();
  if (!sdk) return;
  sdk->CheckAndFixDependenciesAsync(
      [sdk](DependencyStatus status) { DependenciesChecked(*sdk, status); });
}

}  // namespace toyswap
