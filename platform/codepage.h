// plat_ansi_code_page: the process's ANSI code page (Windows GetACP); 65001 (UTF-8) elsewhere.
#pragma once

unsigned plat_ansi_code_page();
