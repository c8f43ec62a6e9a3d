/* The FreeType modules of the page's build: the game draws only TrueType
 * faces, hinted by their own instructions and rendered anti-aliased, so
 * the TrueType driver, the SFNT tables and the smooth renderer are all it
 * needs (scripts/web.sh puts this file in place of FreeType's module list). */

FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
