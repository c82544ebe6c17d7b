/* Theme "office" of the menu $NAME$: the settings cmDraw reads. */
var cm$NAME$ = {
  prefix: '$NAME$',
  timeout: 300
};
