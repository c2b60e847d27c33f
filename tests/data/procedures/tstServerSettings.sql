-- procedure: tstServerSettings
SELECT current_setting('plan_cache_mode') AS [PlanMode], current_setting('work_mem') AS [SortMemory];
