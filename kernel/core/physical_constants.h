// Physical constants of the kernel, each with its unit and where its value comes from. Two gas
// constants stand side by side on purpose: each law keeps the value it was calibrated with.
#pragma once

// Universal gas constant of the explosion-gas solver, J/(mol K): the CODATA value rounded to
// five figures. The specific gas constant of the detonation gas is this over its molar mass.
inline constexpr double Explosion_Gas_Constant = 8.3145;

// Grams in a kilogram: turns a molar mass in g/mol into kg/mol.
inline constexpr double Grams_Per_Kilogram = 1000.0;

// Universal gas constant of the adsorbed-gas (Langmuir) pore-pressure term of the block laws,
// J/(mol K): the term is written with 8.312; it stays apart from the explosion-gas value so that
// neither law's results move.
inline constexpr double Adsorption_Gas_Constant = 8.312;

// Reference temperature of the adsorbed-gas pore-pressure term, K (25 degrees Celsius).
inline constexpr double Adsorption_Reference_Temperature = 298.0;

// Unit weight of water, N/m^3: 1000 kg/m^3 x 9.8 m/s^2. Hydrostatic loads use it as it is; it
// does not follow the Gravity setting.
inline constexpr double Water_Unit_Weight = 9800.0;

// Density of water, kg/m^3: the default density of the pore fluid.
inline constexpr double Water_Density = 1000.0;
